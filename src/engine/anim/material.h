#pragma once
// A material: a named bag of colour, float and int properties that a renderer reads when drawing.
// Renderers share their material until game code asks for an instance of its own.
// Colour properties the skeleton renderer reads: "_Color" multiplies the drawn colour, "_Black"
// lifts it toward its value (a black-to-white tint: "_Black" white draws everything white).
#include <map>
#include <memory>
#include <string>

#include "engine/math.h"

namespace engine {

class Material {
public:
    std::string name;

    Material() = default;
    explicit Material(std::string n) : name(std::move(n)) {}

    bool HasProperty(const std::string& prop) const {
        return colors_.count(prop) || floats_.count(prop) || ints_.count(prop);
    }
    void SetColor(const std::string& prop, Color c) { colors_[prop] = c; }
    // Unset colours read as white, except "_Black", which reads as black.
    Color GetColor(const std::string& prop) const {
        auto it = colors_.find(prop);
        if (it != colors_.end()) return it->second;
        return prop == "_Black" ? Color::Black() : Color::White();
    }
    Color color() const { return GetColor("_Color"); }
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop) const {
        auto it = floats_.find(prop);
        return it != floats_.end() ? it->second : 0.0f;
    }
    void SetInt(const std::string& prop, int v) { ints_[prop] = v; }
    int GetInt(const std::string& prop) const {
        auto it = ints_.find(prop);
        return it != ints_.end() ? it->second : 0;
    }
    // A copy with its own properties, named `newName` (or name + " (Instance)").
    std::shared_ptr<Material> Instantiate(std::string newName = {}) const {
        auto m = std::make_shared<Material>(*this);
        m->name = newName.empty() ? name + " (Instance)" : std::move(newName);
        return m;
    }

    // Applies "_Color" and "_Black" to a colour being drawn.
    Color Tint(Color c) const {
        Color mul = GetColor("_Color"), black = GetColor("_Black");
        c = {c.r * mul.r, c.g * mul.g, c.b * mul.b, c.a * mul.a};
        return {black.r + (1 - black.r) * c.r, black.g + (1 - black.g) * c.g, black.b + (1 - black.b) * c.b, c.a};
    }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
