// The card sets scene: tiles open and closed, the card panel of a tapped set,
// its reward line and paging.
#include "CardsFixture.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/cards/CardsUIScript.hpp"
#include "game/cards/SetsUIScript.hpp"

using namespace cardstest;
using game::CardsUIScript;
using game::SetsUIScript;

namespace {

// Each test starts from a save written here and a freshly loaded scene, then checks the tiles or
// the card panel built from them.
class CardSetsTest : public CardsTest {
protected:
    SetsUIScript* sets = nullptr;
    // Stays null until a test assigns it from shownPanel(); card() dereferences it, so that
    // assignment has to come first.
    CardsUIScript* panel = nullptr;

    // Sea Life opened first with 5 cards, then Forest Friends full and paid.
    void SetUp() override {
        CardsTest::SetUp();
        SetsData s;
        // The order of entries is the opening order that paging follows, while tiles follow the
        // catalogue, so set 2 is first here but is tile 1. The tile's "5 / 8" comes from the count
        // stored here, not from the card records below, which hold three cards of set 2.
        s.sets = {{2, 5, false}, {1, 8, true}};
        SaveFileSystem::SaveSetsData(s);
        CardsData c;
        for (int id = 101; id <= 108; ++id) c.cards.push_back({id, 1, now().AddHours(-30)});
        // The ages lie on both sides of the twelve hours a new ribbon lasts: 13 hours shows none,
        // 11 hours still does.
        c.cards.push_back({201, 2, now().AddHours(-13)});
        c.cards.push_back({203, 1, now().AddHours(-11)});
        c.cards.push_back({208, 1, now().AddHours(-20)});
        SaveFileSystem::SaveCardData(c);
        // The save has to be written before this load, since the scene's tiles are built from it.
        engine->loadSceneNow("CardSetsScene");
        engine.frames(2);
        sets = engine.scene().FindObjectOfType<SetsUIScript>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use sets
        // without checking it again.
        ASSERT_NE(sets, nullptr);
    }
    eng::GameObject& tile(int i) { return *sets->tiles().at(size_t(i)); }
    // Gives null both when there is no panel object and when it is inactive, so a null result
    // means no panel is showing.
    CardsUIScript* shownPanel() {
        auto* p = sets->panelSetCards.get();
        return p && p->activeInHierarchy() ? p->GetComponent<CardsUIScript>() : nullptr;
    }
    // Takes a position counted from 0, not a card ID: in set 2, card 203 stands at position 2.
    eng::GameObject& card(int i) { return panel->cardsParent->transform.GetChild(i)->gameObject(); }
    std::string pictureOf(eng::GameObject& o) {
        return child(o, "Image")->GetComponent<eng::Image>()->sprite.path();
    }
};

}  // namespace

TEST_F(CardSetsTest, TilesFollowTheCatalogueOpenOrClosed) {
    ASSERT_EQ(sets->tiles().size(), 6u);
    struct Expect {
        bool open;
        std::string text;  // progress, or what the closed tile says
        float fill;
    };
    // The full set reads "completed" instead of "8 / 8"; 5 of 8 cards fill 0.625 of the bar. The
    // fill of closed tiles is not compared.
    const Expect expect[] = {{true, "completed", 1.0f},           {true, "5 / 8", 0.625f},
                             {false, "Unlock at Level 12", 0},    {false, "Unlock at Level 18", 0},
                             {false, "Unlock at Level 24", 0},    {false, "Unlock at Level 30", 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject& t = tile(i);
        EXPECT_EQ(shown(t, "Unlocked"), expect[i].open);
        EXPECT_EQ(shown(t, "Locked"), !expect[i].open);
        eng::GameObject* picture = child(t, "Unlocked/Image");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetComponent<SetsUIScript::OnSetClick>() != nullptr, expect[i].open)
            << "only open tiles take a tap";
        if (expect[i].open) {
            EXPECT_EQ(textOf(t, "Unlocked/Progress/Text"), expect[i].text);
            EXPECT_FLOAT_EQ(child(t, "Unlocked/Progress/Image")->GetComponent<eng::Image>()->fillAmount, expect[i].fill);
        } else {
            EXPECT_EQ(textOf(t, "Locked/UnlockText"), expect[i].text);
        }
    }
    EXPECT_EQ(textOf(tile(1), "Unlocked/RibonName/Name"), "Sea Life");
}

TEST_F(CardSetsTest, TappingAnOpenSetShowsItsCardsOwnedFaceUpAndMissingClosed) {
    tap(*child(tile(1), "Unlocked/Image"));
    panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(sets->clickedSetsID, 2);
    EXPECT_EQ(panel->setCollectionName->text, "Sea Life");
    ASSERT_EQ(panel->cardsParent->transform.childCount(), 8);

    struct Expect {
        int position;
        bool owned;
        bool copies;
        bool fresh;
    };
    // 201 twice (13 hours ago), 203 11 hours ago, 208 20 hours ago; the others missing.
    const Expect expect[] = {{0, true, true, false}, {1, false, false, false}, {2, true, false, true},
                             {3, false, false, false}, {7, true, false, false}};
    for (const auto& e : expect) {
        SCOPED_TRACE(e.position);
        eng::GameObject& c = card(e.position);
        EXPECT_EQ(pictureOf(c) == "art/cards/card_closed.svg", !e.owned);
        EXPECT_EQ(shown(c, "Image/NumberCards"), e.copies);
        EXPECT_EQ(shown(c, "Image/RibonNew"), e.fresh);
        EXPECT_NE(textOf(c, "Image/RibonName/Name"), "");
        EXPECT_TRUE(child(c, "Image/CardStars")->GetComponent<eng::Image>()->sprite);
    }
    EXPECT_EQ(textOf(card(0), "Image/NumberCards/Number"), "2");
    EXPECT_EQ(child(card(7), "Image/CardStars")->GetComponent<eng::Image>()->sprite.path(), "art/cards/stars_5.svg");
    EXPECT_EQ(child(card(1), "Image/RibonName")->GetComponent<eng::Image>()->color, panel->cardClosedRibonColor);
}

TEST_F(CardSetsTest, TheRewardLineNamesEachRewardInItsColourUntilPaid) {
    // The set is chosen before the panel is activated, because the panel fills itself for the
    // clicked set.
    sets->clickedSetsID = 2;
    sets->panelSetCards->SetActive(true);
    engine.frames(1);
    panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rewardsText->text,
              "Complete the set to win <color=#FFD54F> 250 Coins</color>, <color=#80CBC4> 3 Shields</color>");
    // Set 1 is saved as paid, so its rewards give way to this text even while the panel shows set
    // 2.
    EXPECT_EQ(panel->GenerateRewardsText(1), "Set completed");
    // A pet reward is named after the pet, and no separator trails the last reward.
    EXPECT_EQ(panel->GetRewardItemText(*sets->allSetsDefData->GetSet(5)),
              "<color=#FF8000> Pet: Glint</color>, <color=#FFD54F> 300 Coins</color>");
}

TEST(RewardColour, SixUpperCaseDigitsRoundedAndClamped) {
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
    EXPECT_EQ(game::ColorCode({1, 0.5f, 0, 1}), "FF8000");
    // 2 is clamped to FF and -1 to 00, while 0.2 gives 51, or 33 in hexadecimal. Alpha adds no
    // digits.
    EXPECT_EQ(game::ColorCode({2, -1, 0.2f, 0.5f}), "FF0033");
}

TEST_F(CardSetsTest, PagingFollowsTheOpeningOrderAndStopsAtBothEnds) {
    tap(*child(tile(1), "Unlocked/Image"));
    panel = shownPanel();
    ASSERT_NE(panel, nullptr);
    panel->OnPreviousSetSlick();
    EXPECT_EQ(panel->currentSetId, 2) << "Sea Life opened first";
    panel->OnNextSetSlick();
    engine.frames(1);
    EXPECT_EQ(panel->currentSetId, 1);
    EXPECT_EQ(panel->setCollectionName->text, "Forest Friends");
    // Both sets have 8 cards, so keeping the old ones would give 16.
    EXPECT_EQ(panel->cardsParent->transform.childCount(), 8) << "the cards are replaced, not added";
    // Set 1 is the last one opened, so a further step stays there and does not wrap round to set
    // 2.
    panel->OnNextSetSlick();
    EXPECT_EQ(panel->currentSetId, 1);

    panel->OnCloseCardsClick();
    seconds(0.3);
    EXPECT_EQ(shownPanel(), nullptr);
}

TEST_F(CardSetsTest, AClosedTileNeverOpensThePanel) {
    tap(*child(tile(3), "Locked/Image"));
    EXPECT_EQ(shownPanel(), nullptr);
    // No set has been chosen in this test, so -1 is the value that stands before a tap on an open
    // tile.
    EXPECT_EQ(sets->clickedSetsID, -1);
}

TEST_F(CardSetsTest, BackLeadsToTheMap) {
    sets->OnBackClick();
    engine.frames(2);
    EXPECT_EQ(engine.scene().name(), "DashboardScene");
}
