#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mf {

// One card face of the cards event: its picture and the title and description that tell what it
// gives.
class Card : public Component {
  public:
    Image* image = nullptr;
    Label* titleText = nullptr;
    Label* descriptionText = nullptr;

    // Shows both texts, translated, the description in `color`.
    void ShowText(std::string_view titleTerm, std::string_view descriptionTerm, Color color);
    // Hides both texts.
    void HideText();

    const char* TypeName() const override { return "Card"; }
    bool UsesFrameHooks() const override { return false; }
};

// The card box on a board cell: a tap opens the cards panel.
class CardBox : public Component {
  public:
    // The box's tap: opens the panel, gives the cell back and removes the box.
    void OnClick_Open();

    const char* TypeName() const override { return "CardBox"; }
    bool UsesFrameHooks() const override { return false; }
};

}  // namespace mf
