#include "game/shell/ArrowCollect.h"

#include <charconv>
#include <string_view>

#include "engine/UI.h"
#include "game/shell/Arrow.h"
#include "game/shell/Rotator.h"

namespace mf {

void ArrowCollect::Awake() {
    if (label) SetMultiplier(multiplier);
}

void ArrowCollect::StartRotate() {
    if (rotator) rotator->speed = kSwingSpeed;
    if (arrow) arrow->Refresh();
}

void ArrowCollect::Stop() {
    if (rotator) rotator->speed = 0;
    if (arrow) arrow->Refresh();
}

bool ArrowCollect::Rotating() const {
    return rotator && rotator->speed != 0;
}

double ArrowCollect::Angle() const {
    return rotator ? rotator->Angle() : 0;
}

namespace {

// Writes the prefix and the number into the label when it reads otherwise (short texts stay in
// the label's own storage, so a swing allocates nothing).
void Show(Label* label, char prefix, int value) {
    if (!label) return;
    char buffer[16] = {prefix};
    auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, value).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (label->text != text) label->SetText(text);
}

}  // namespace

void ArrowCollect::SetMultiplier(int value) {
    multiplier = value;
    Show(label, 'X', value);
    Show(echo, 'x', value);
}

}  // namespace mf
