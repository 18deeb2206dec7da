#include <exception>
#include <iostream>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    app::Options options;
    app::ParseResult parsed = app::ParseOptions(argc, argv, options);
    if (parsed.exit)
        return parsed.code;
    try {
        return app::RunGame(options);
    } catch (const std::exception& e) {
        std::cerr << "rotorwatch: " << e.what() << "\n";
        return 1;
    }
}
