// Sortomatica: run a recycling plant.
#include "app/App.h"

int main(int argc, char** argv) {
    // Where the installed game keeps its data, relative to the program's
    // folder: the build sets it from its install folders.
    return App::Main(argc, argv, SORTOMATICA_INSTALLED_DATA);
}
