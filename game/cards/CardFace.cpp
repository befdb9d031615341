/*
 * Fills a card object made from the template with the data of one card. Both faces share
 * ShowCommon and then set the copies badge and the new-card ribbon explicitly on or off, so
 * nothing depends on how the template or an earlier call left them. Children are found by path on
 * each call, and a missing child or component is skipped without an error.
 */
#include "game/cards/CardFace.hpp"

#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/CardDraw.hpp"

namespace game::cards {

namespace {

eng::GameObject* Child(eng::GameObject& card, const char* path) {
    eng::Transform* t = card.transform.Find(path);
    return t ? &t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(eng::GameObject& card, const char* path) {
    eng::GameObject* o = Child(card, path);
    return o ? o->GetComponent<T>() : nullptr;
}

void SetActive(eng::GameObject& card, const char* path, bool on) {
    if (eng::GameObject* o = Child(card, path)) o->SetActive(on);
}

// Picture, star badge, name and ribbon tint: the same on both faces.
void ShowCommon(eng::GameObject& card, const CardDefaultData& def, const eng::Sprite& picture, eng::Color ribbon,
                const CardFaceLook& look) {
    if (auto* image = ChildComponent<eng::Image>(card, "Image")) image->sprite = picture;
    if (auto* ribbonImage = ChildComponent<eng::Image>(card, "Image/RibonName")) ribbonImage->color = ribbon;
    if (auto* name = ChildComponent<eng::Text>(card, "Image/RibonName/Name")) name->text = def.cardName;
    if (auto* stars = ChildComponent<eng::Image>(card, "Image/CardStars")) {
        const auto* badges = look.cardStarsImages;
        // Star counts start at 1 and the badges at 0, so 3 stars take entry 2. A count outside the
        // list keeps the badge the card already has.
        const int index = def.cardStars - 1;
        if (badges && index >= 0 && index < int(badges->size())) {
            stars->sprite = (*badges)[size_t(index)];
            // Must follow the sprite change, since the native size is that of the current sprite.
            stars->SetNativeSize();
        }
    }
}

}  // namespace

void ShowOwnedCard(eng::GameObject& card, const CardDefaultData& def, const CardsData::CardData& owned,
                   eng::Color ribbon, eng::DateTime now, const CardFaceLook& look) {
    ShowCommon(card, def, def.image, ribbon, look);
    // A single copy hides the badge and also empties its text.
    const bool copies = owned.numCards > 1;
    SetActive(card, "Image/NumberCards", copies);
    if (auto* number = ChildComponent<eng::Text>(card, "Image/NumberCards/Number"))
        number->text = copies ? std::to_string(owned.numCards) : "";
    SetActive(card, "Image/RibonNew", ShowsNewRibbon(owned, now));
}

void ShowClosedCard(eng::GameObject& card, const CardDefaultData& def, const eng::Sprite& closedImage,
                    eng::Color ribbon, const CardFaceLook& look) {
    ShowCommon(card, def, closedImage, ribbon, look);
    SetActive(card, "Image/NumberCards", false);
    SetActive(card, "Image/RibonNew", false);
}

}  // namespace game::cards
