#pragma once
// One row of the "Entity" table: the content path of the prefab an entity type id shows.

#include "game/data/asset_name_row.h"

namespace ZorSpace {

class DREntity final : public AssetNameRow<DREntity> {};

}  // namespace ZorSpace
