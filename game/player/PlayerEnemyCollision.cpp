/*
 * Turns an enemy's touch into a lost-life event and a shield, closing the hit zone first and
 * reopening it through a timed coroutine.
 */
#include "game/player/PlayerEnemyCollision.hpp"

#include "engine/physics/Collider2D.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/player/Player.hpp"

namespace game {

void PlayerEnemyCollision::Start() { hitZone = GetComponent<eng::BoxCollider2D>(); }

void PlayerEnemyCollision::EnableHitZone() {
    if (hitZone) hitZone->setEnabled(true);
}

void PlayerEnemyCollision::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.GetComponent<Enemy>()) return;
    if (hitZone) hitZone->setEnabled(false);
    Player* player = Player::Instance;
    if (!player) return;
    // Started before the shield check, so a touch under the shield also gets its zone back.
    StartCoroutine(ReEnable(player->timeShildActiveFixed));
    if (player->playerState == Player::PlayerState::SHIELD) return;
    PlayerLostLife.Raise();
    // The instance is read afresh because listeners of the event just raised may have changed it.
    if (Player::Instance && Player::Instance->numLives > 0) Player::Instance->ActiveShield();
}

eng::Routine PlayerEnemyCollision::ReEnable(float delay) {
    co_await eng::WaitForSeconds{delay};
    EnableHitZone();
}

}  // namespace game

