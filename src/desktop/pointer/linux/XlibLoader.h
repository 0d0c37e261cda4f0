#pragma once
// libX11 and libXi are opened when an X11 pointer backend is first wanted
// instead of being linked: every program that carries the pointer backends
// (qx17ctl, for all its commands) then starts without a display library, and
// a system without them simply has no X11 backend. For X11PointerSettings.cpp
// only, included after the X headers: the macros at the end route its Xlib
// calls through the table loaded here.

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <dlfcn.h>

#include <type_traits>

namespace qx17::xlib {

struct Functions {
    decltype(&::XOpenDisplay) openDisplay = nullptr;
    decltype(&::XCloseDisplay) closeDisplay = nullptr;
    decltype(&::XSync) sync = nullptr;
    decltype(&::XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&::XQueryExtension) queryExtension = nullptr;
    decltype(&::XInternAtom) internAtom = nullptr;
    decltype(&::XFree) free = nullptr;
    decltype(&::XGetPointerControl) getPointerControl = nullptr;
    decltype(&::XChangePointerControl) changePointerControl = nullptr;
    decltype(&::XIQueryVersion) queryVersion = nullptr;
    decltype(&::XIQueryDevice) queryDevice = nullptr;
    decltype(&::XIFreeDeviceInfo) freeDeviceInfo = nullptr;
    decltype(&::XIListProperties) listProperties = nullptr;
    decltype(&::XIGetProperty) getProperty = nullptr;
    decltype(&::XIChangeProperty) changeProperty = nullptr;
};

// The table, loaded once; null when a library or one of its functions is missing.
inline const Functions* functions() {
    static const Functions* const loaded = []() -> const Functions* {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xi = x11 != nullptr ? dlopen("libXi.so.6", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (xi == nullptr) return nullptr;
        static Functions table;
        bool complete = true;
        const auto load = [&complete](void* library, auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function != nullptr;
        };
        load(x11, table.openDisplay, "XOpenDisplay");
        load(x11, table.closeDisplay, "XCloseDisplay");
        load(x11, table.sync, "XSync");
        load(x11, table.setErrorHandler, "XSetErrorHandler");
        load(x11, table.queryExtension, "XQueryExtension");
        load(x11, table.internAtom, "XInternAtom");
        load(x11, table.free, "XFree");
        load(x11, table.getPointerControl, "XGetPointerControl");
        load(x11, table.changePointerControl, "XChangePointerControl");
        load(xi, table.queryVersion, "XIQueryVersion");
        load(xi, table.queryDevice, "XIQueryDevice");
        load(xi, table.freeDeviceInfo, "XIFreeDeviceInfo");
        load(xi, table.listProperties, "XIListProperties");
        load(xi, table.getProperty, "XIGetProperty");
        load(xi, table.changeProperty, "XIChangeProperty");
        return complete ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace qx17::xlib

// Only reached once functions() gave a table: a display is opened through it.
#define XOpenDisplay (::qx17::xlib::functions()->openDisplay)
#define XCloseDisplay (::qx17::xlib::functions()->closeDisplay)
#define XSync (::qx17::xlib::functions()->sync)
#define XSetErrorHandler (::qx17::xlib::functions()->setErrorHandler)
#define XQueryExtension (::qx17::xlib::functions()->queryExtension)
#define XInternAtom (::qx17::xlib::functions()->internAtom)
#define XFree (::qx17::xlib::functions()->free)
#define XGetPointerControl (::qx17::xlib::functions()->getPointerControl)
#define XChangePointerControl (::qx17::xlib::functions()->changePointerControl)
#define XIQueryVersion (::qx17::xlib::functions()->queryVersion)
#define XIQueryDevice (::qx17::xlib::functions()->queryDevice)
#define XIFreeDeviceInfo (::qx17::xlib::functions()->freeDeviceInfo)
#define XIListProperties (::qx17::xlib::functions()->listProperties)
#define XIGetProperty (::qx17::xlib::functions()->getProperty)
#define XIChangeProperty (::qx17::xlib::functions()->changeProperty)
