/*
 * Runs the application object and returns its result as the exit status.
 */
#include "app/CHidMouseApp.h"

int main(int argc, char** argv) {
    qx17::CHidMouseApp app;
    return app.run(argc, argv);
}
