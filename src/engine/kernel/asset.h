#pragma once
// Data assets: plain objects loaded from data files under content/resources, created by type name and
// filled through their Serialize. A loaded asset is shared: every load of one path gives the same one.
#include <string>

#include "engine/kernel/object.h"

namespace engine {

class Asset : public Object {
public:
    virtual void Serialize(Archive& ar) {}
    // Runs once after the fields are read.
    virtual void OnLoaded() {}
    const std::string& path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
};

// A reference to an asset by its resource path, resolved on first use.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}
    AssetRef(T* asset) : path_(asset ? asset->path() : std::string()), cached_(asset) {}
    const std::string& path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); cached_ = nullptr; }
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const AssetRef& o) const { return path_ == o.path_; }

private:
    std::string path_;
    mutable Ref<T> cached_;
};

// A template (an object tree in a data file) by path.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine

#include "engine/kernel/resources.h"

template <class T>
T* engine::AssetRef<T>::get() const {
    if (path_.empty()) return nullptr;
    if (T* c = cached_.get()) return c;
    T* t = Resources::Load<T>(path_);
    cached_ = Ref<T>(t);
    return t;
}
