#pragma once
// One row of the "Music" table: the asset of a music track.

#include "game/data/asset_name_row.h"

namespace ZorSpace {

class DRMusic final : public AssetNameRow<DRMusic> {};

}  // namespace ZorSpace
