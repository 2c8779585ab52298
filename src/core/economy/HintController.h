#pragma once
// Hints on the core rig, and its part of the saved game ("hC").
//
// This is the saved part only: the text is kept as it was read and written back unchanged; the
// service's own behaviour comes with the full service later.
#include <string>

#include "core/rig/CoreSingleton.h"

class HintController : public CoreSingleton<HintController> {
public:
    void LoadData(const std::string& data) { savedText_ = data; }
    std::string SaveData() const { return savedText_; }

private:
    std::string savedText_;
};
