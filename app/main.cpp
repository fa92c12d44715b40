#include "game/app/quarro_app.h"

int main(int argc, char** argv) {
    return quarro::RunApp(argc, argv);
}
