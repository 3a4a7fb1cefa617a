// make-resources: builds the game's Resources folder at build time.
//
//   make-resources <job> <Resources folder>
//
// Each job makes one group of files; the build runs every job it needs.
#include <cstdio>
#include <string>

#include "FontMaker.h"
#include "platform/system/FolderItem.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-resources fonts <Resources folder>\n");
        return 2;
    }
    const std::string job = argv[1];
    const platform::FolderItem resources(argv[2]);
    if (job == "fonts") {
        return FontMaker::Make(resources) ? 0 : 1;
    }
    std::fprintf(stderr, "make-resources: unknown job '%s'\n", job.c_str());
    return 2;
}
