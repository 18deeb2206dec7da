#pragma once
// One element of the survivor-position file "Npcs.json": a name (unused) and a position written
// as three numbers joined by "_" ("1.5_0_-3").

#include <string>

namespace ZorSpace {

class PosJsonTemp {
public:
    std::string name;
    std::string position;
};

}  // namespace ZorSpace
