#pragma once
// Drawing one skin image at its natural size, alpha-blended (source over,
// premultiplied) when it has alpha, copied opaque otherwise. The main window
// skips a missing image silently (DrawPngQuiet); dialogs report it (LoadPng).

#include <QString>

namespace qx17 {

class CMemDC;
class MessageSink;
class SkinImages;

// Text and caption of the report about an image that could not be drawn.
inline constexpr const char* kLoadPngFailedText = "LoadPng---Load image failed.";
inline constexpr const char* kApplicationName = "vortane";

// Both return true when the image was drawn; a null drawing context returns false at once.
bool LoadPng(MessageSink& messages, CMemDC* dc, SkinImages& images, const QString& name, int x, int y);
bool DrawPngQuiet(CMemDC* dc, SkinImages& images, const QString& name, int x, int y);

}  // namespace qx17
