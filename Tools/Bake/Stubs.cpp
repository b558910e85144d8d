/*
 * Throws for every armature, music or effect request before producing any inputs, so main never
 * reaches its depfile step for these commands.
 */
#include "Bake/Bake.h"
namespace bake {
Inputs bakeArmature(const fs::path& d, const fs::path&, const fs::path&) {
    throw Error(d, "armatures cannot be baked yet");
}
Inputs bakeMusic(const fs::path& d, const fs::path&, const fs::path&) {
    throw Error(d, "music cannot be baked yet");
}
Inputs bakeEffect(const fs::path& d, const fs::path&) {
    throw Error(d, "effects cannot be baked yet");
}
} // namespace bake
