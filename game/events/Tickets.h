#pragma once
#include "engine/GameObject.h"

namespace mf {

// The ticket currency.
// Only the calls that the board makes exist so far; the feature's issue fills the class.
class Tickets : public Component {
  public:
    static inline Tickets* Instance = nullptr;

    // A new tier was discovered.
    void OnMinionDiscovered() {}
    // The balance (the tickets work loads and stores it).
    int ticketsCount = 0;
    // Spends tickets from the balance and stores it (the tickets work fills it).
    void DecreaseTicketsCount(int /*value*/) {}
    const char* TypeName() const override { return "Tickets"; }
};

}  // namespace mf
