/*
 * Registers the component classes of the enemies, each under a fixed string, with the registry the
 * caller passes in. The function keeps no state and only adds entries, so including a header is
 * not enough to make its class known to the registry. A new component needs both its header and an
 * entry here.
 */
#include "game/enemies/EnemiesModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/enemies/BugBee.hpp"
#include "game/enemies/BugLadyBug.hpp"
#include "game/enemies/BugWorm.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/enemies/EnemyBiteHerb.hpp"
#include "game/enemies/EnemyBiteSpikePlant.hpp"
#include "game/enemies/EnemyCircularSaw.hpp"
#include "game/enemies/EnemyFlameThrower.hpp"
#include "game/enemies/EnemyInBubble.hpp"
#include "game/enemies/EnemyJumper.hpp"
#include "game/enemies/EnemyLogg.hpp"
#include "game/enemies/EnemyMace.hpp"
#include "game/enemies/EnemyMosquito.hpp"
#include "game/enemies/EnemyOrko.hpp"
#include "game/enemies/EnemyPterodaktil.hpp"
#include "game/enemies/EnemySlimeFly.hpp"
#include "game/enemies/EnemySpider.hpp"
#include "game/enemies/FlameThrowerFire.hpp"
#include "game/enemies/FlyingBugs.hpp"
#include "game/enemies/GameEnemyControler.hpp"
#include "game/enemies/OrkoBone.hpp"
#include "game/enemies/SlimeFire.hpp"
#include "game/enemies/SlimeFlyGround.hpp"
#include "game/enemies/SpiderNet.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addEnemyComponents(eng::ComponentRegistry& components) {
    // The string is given apart from the class, so a class can be renamed in code while the string
    // stays and existing designer data still finds it.
    components.add<BugBee>("BugBee");
    // The ladybug and the worm have entries of their own; their common base BugCrawler gets none
    // here, as it is shared code rather than something to name in designer data.
    components.add<BugLadyBug>("BugLadyBug");
    components.add<BugWorm>("BugWorm");
    // Base classes can be entries too: Enemy alone suits a hazard that needs just the marker and
    // the freeze flag, and EnemyBase a plain patrolling walker.
    components.add<Enemy>("Enemy");
    components.add<EnemyBase>("EnemyBase");
    components.add<EnemyBiteHerb>("EnemyBiteHerb");
    components.add<EnemyBiteSpikePlant>("EnemyBiteSpikePlant");
    components.add<EnemyCircularSaw>("EnemyCircularSaw");
    components.add<EnemyFlameThrower>("EnemyFlameThrower");
    components.add<EnemyInBubble>("EnemyInBubble");
    components.add<EnemyJumper>("EnemyJumper");
    components.add<EnemyLogg>("EnemyLogg");
    components.add<EnemyMace>("EnemyMace");
    components.add<EnemyMosquito>("EnemyMosquito");
    components.add<EnemyOrko>("EnemyOrko");
    components.add<EnemyPterodaktil>("EnemyPterodaktil");
    components.add<EnemySlimeFly>("EnemySlimeFly");
    components.add<EnemySpider>("EnemySpider");
    components.add<FlameThrowerFire>("FlameThrowerFire");
    components.add<FlyingBugs>("FlyingBugs");
    components.add<GameEnemyControler>("GameEnemyControler");
    components.add<OrkoBone>("OrkoBone");
    components.add<SlimeFire>("SlimeFire");
    components.add<SlimeFlyGround>("SlimeFlyGround");
    components.add<SpiderNet>("SpiderNet");
}

}  // namespace game
