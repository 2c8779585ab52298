#pragma once
// The game's language on the core rig, and its part of the saved game ("lC").
//
// This is the saved part only: the text is kept as it was read and written back unchanged; the
// service's own behaviour comes with the full service later.
#include <string>

#include "core/CoreSingleton.h"

class LocalizationsController : public CoreSingleton<LocalizationsController> {
public:
    void LoadData(const std::string& data) { savedText_ = data; }
    std::string ToJson() const { return savedText_; }

private:
    std::string savedText_;
};
