// Sortomatica: run a recycling plant.
#include "app/App.h"

int main(int argc, char** argv) {
    // Where the installed game keeps its data and its modules, relative to
    // the program's folder: the build sets them from its install folders.
    return App::Main(argc, argv, SORTOMATICA_INSTALLED_DATA, SORTOMATICA_INSTALLED_MODULES);
}
