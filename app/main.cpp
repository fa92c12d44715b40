/*
 * Hands the command line to RunApp and returns its result.
 */
#include "game/app/quarro_app.h"

int main(int argc, char** argv) {
    return Quarro::RunApp(argc, argv);
}
