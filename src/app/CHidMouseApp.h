#pragma once
// The application: checks who is starting it and whether a copy already
// runs, prepares the toolkit, builds the main window and runs until Exit.

#include "app/AppOptions.h"

namespace qx17 {

class CHidMouseApp {
public:
    // Returns the process exit status.
    int run(int argc, char** argv);

private:
    int runWindow(int argc, char** argv, const AppOptions& options);
};

}  // namespace qx17
