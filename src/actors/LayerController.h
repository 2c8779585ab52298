#pragma once
// The physics layer numbers the project's layer table uses, and the two layer masks that damage
// code tests against: the killable layers (creatures that hazards may hurt) and the layers lava
// interacts with.
#include <cstdint>
#include <initializer_list>

class LayerController {
public:
    enum class Layer : int {
        Default = 0,
        TransparentFX = 1,
        IgnoreRaycasts = 2,
        Water = 4,
        UI = 5,
        Buttons = 8,
        Lava = 9,
        Water_01 = 10,
        Gold = 11,
        Player = 12,
        Acid = 13,
        Oil = 14,
        Floor = 15,
        Princess = 16,
        Gas = 19,
        Enemy = 21,
        MinigameRat = 26,
    };

    static constexpr std::uint32_t Bit(Layer l) { return 1u << static_cast<int>(l); }
    // Player, Princess, Enemy, MinigameRat.
    static constexpr std::uint32_t killableMask = (1u << 12) | (1u << 16) | (1u << 21) | (1u << 26);
    // Water, Water_01, Gold, Player, Acid, Oil, Princess.
    static constexpr std::uint32_t lavaInteractableMask =
        (1u << 4) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13) | (1u << 14) | (1u << 16);

    static bool IsKillable(int layer) { return CheckCondition(layer, killableMask); }
    static bool IsKillable(Layer layer) { return IsKillable(static_cast<int>(layer)); }
    static bool LavaInteractable(int layer) { return CheckCondition(layer, lavaInteractableMask); }
    static bool LavaInteractable(Layer layer) { return LavaInteractable(static_cast<int>(layer)); }
    // Whether the layer's bit is in the mask; layers outside 0..31 are in no mask.
    static bool CheckCondition(int layer, std::uint32_t mask) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
    }
    static std::uint32_t GetLayerMask(std::initializer_list<Layer> layers) {
        std::uint32_t m = 0;
        for (Layer l : layers) m |= Bit(l);
        return m;
    }
};
