#include <exception>
#include <iostream>

#include "app/content_location.h"
#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    app::Options options;
    app::ParseResult parsed = app::ParseOptions(argc, argv, options);
    if (parsed.exit)
        return parsed.code;
    // An installed binary's own content comes first; without it the current folder's is used.
    if (options.content.empty())
        options.content = app::InstalledContentRoot(app::ExecutablePath(argc > 0 ? argv[0] : nullptr));
    try {
        return app::RunGame(options);
    } catch (const std::exception& e) {
        std::cerr << "rotorwatch: " << e.what() << "\n";
        return 1;
    }
}
