#pragma once
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "game/core/CardDefaultData.hpp"
#include "game/core/CardsData.hpp"

namespace game::cards {

// One card as the chest dialog and the card panel show it. The card template's
// children: "Image" (picture), "Image/RibonName" (tinted name ribbon) with its
// text "Image/RibonName/Name", "Image/RibonNew" (new-card ribbon),
// "Image/CardStars" (star badge), "Image/NumberCards" (copies badge) with its
// text "Image/NumberCards/Number".
struct CardFaceLook {
    const std::vector<eng::Sprite>* cardStarsImages = nullptr;  // entry i: i + 1 stars
};

// An owned card face up: its picture, the copies badge from 2 copies, the
// new-card ribbon while it is new, the ribbon tinted `ribbon`.
void ShowOwnedCard(eng::GameObject& card, const CardDefaultData& def, const CardsData::CardData& owned,
                   eng::Color ribbon, eng::DateTime now, const CardFaceLook& look);
// A card still missing: the closed picture, no ribbon or badge, the ribbon tinted `ribbon`.
void ShowClosedCard(eng::GameObject& card, const CardDefaultData& def, const eng::Sprite& closedImage,
                    eng::Color ribbon, const CardFaceLook& look);

}  // namespace game::cards
