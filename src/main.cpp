// Sortomatica: run a recycling plant.
#include "app/App.h"

int main(int argc, char** argv) {
    // Where the installed game keeps its data and its modules: the build
    // sets them from its install folders.
    App::Installed installed;
    installed.data = SORTOMATICA_INSTALLED_DATA;
    installed.modules = SORTOMATICA_INSTALLED_MODULES;
    installed.resourcesNamed = SORTOMATICA_RESOURCES_NAMED;
    installed.modulesNamed = SORTOMATICA_MODULES_NAMED;
    return App::Main(argc, argv, installed);
}
