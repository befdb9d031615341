/*
 * Freezes the level when it opens and undoes that in two steps when the player resumes.
 * OnResumeClick restarts the level timer and begins the hide animation; OnHideAnimationEnd then
 * resumes the enemies, releases the hero and removes the dialog. Replay and home leave by loading
 * a scene instead.
 */
#include "game/ui/level/PauseDialog.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Selectable.hpp"
#include "game/core/GameManager.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/ui/level/DialogSupport.hpp"
#include "game/ui/meta/Shop.hpp"

namespace game {

void PauseDialog::Fields(eng::FieldSet& f) {
    GameEnemyControler::Fields(f);
    f("replyButton", &PauseDialog::replyButton)("shopPrifab", &PauseDialog::shopPrifab);
    f.method("OnResumeClick", &PauseDialog::OnResumeClick)
        .method("OnReplyClick", &PauseDialog::OnReplyClick)
        .method("OnHomeClick", &PauseDialog::OnHomeClick)
        .method("OnShopClick", &PauseDialog::OnShopClick)
        .method("OnHideAnimationEnd", &PauseDialog::OnHideAnimationEnd);
}

void PauseDialog::Start() {
    petAwakeControllerScript = scene().FindObjectOfType<PetAwakeController>();
    PauseLevelObjects();
    dialogs::HoldHero(this);
    anim = GetComponent<eng::Animator>();
    attempt = scene().FindObjectOfType<LevelAttempt>();
    // Kept from the start, as OnReplyClick builds the scene name from it.
    currentLevel = GameManager::Level::level;
    if (petAwakeControllerScript) petAwakeControllerScript->PausePetXP();
    if (GameManager::Level::isBonus && replyButton) replyButton->interactable = false;
    if (attempt) attempt->PauseLevelTimer();
}

void PauseDialog::OnResumeClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    if (hiding_) return;
    // Set at once, so a second tap during the animation only clicks. It also ends this dialog's
    // own claim in HoldsEnemiesFrozen, which must be gone before OnHideAnimationEnd resumes the
    // enemies.
    hiding_ = true;
    // The pet's period ran on the clock meanwhile: place it again if still awake.
    if (petAwakeControllerScript) petAwakeControllerScript->CheckForActivePet();
    if (anim) anim->Play("PauseDialogHide");
    if (attempt) attempt->ResumeLevelTimer();
    // Without an animator there is no animation to wait for, so the dialog closes directly.
    if (!anim) OnHideAnimationEnd();
}

void PauseDialog::OnReplyClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // The button is locked in a bonus level; a call from elsewhere obeys the same rule.
    if (replyButton && !replyButton->interactable) return;
    scene().engine().LoadScene(dialogs::LevelScene(currentLevel));
}

void PauseDialog::OnHomeClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    scene().engine().LoadScene("DashboardScene");
}

void PauseDialog::OnShopClick() {
    dialogs::Play(&SoundManager::buttonClick, 0.3f);
    // Over the pause dialog, on the power-ups a player needs for the level.
    if (!Shop::Open(scene(), shopPrifab, &transform(), Shop::Tab::POWERUPS)) eng::log::error("PauseDialog: no shop is set");
}

void PauseDialog::OnHideAnimationEnd() {
    // A repeated call while the object is being destroyed does nothing.
    if (gameObject().isDestroying()) return;
    ResumeLevelObjectsUnlessHeld();
    dialogs::ReleaseHero(this);
    scene().Destroy(&gameObject());
}

// Covers a dialog that goes away without OnHideAnimationEnd; after a normal close it repeats the
// release for the same holder.
void PauseDialog::OnDestroy() { dialogs::ReleaseHero(this); }

}  // namespace game

