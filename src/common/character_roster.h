// What the games service's character achievements ask of the roster, without the roster's classes:
// the run's line-up loader answers it.
#pragma once

namespace zintaro {

class CharacterRoster {
public:
    virtual ~CharacterRoster() = default;
    // Length of the line-up's list of character models.
    virtual int lineUpLength() const = 0;
    // Whether the roster entry made afresh from `id` is available (its data file loads).
    virtual bool characterAvailable(int id) const = 0;
};

}  // namespace zintaro
