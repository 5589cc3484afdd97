// The note shown once, and the player's answer kept in the stored settings.
#include "frontend/online_notice.h"

#include "common/stored_keys.h"
#include "services/online/online_session.h"

namespace zintaro {

// Decides at start whether the note is due, and lets either answer settle it. Both buttons store
// that the note was read and hide the panel; the refusal also stores the online service's off
// switch.
bool OnlineNotice::isOpen() const { return panel && panel->activeSelf(); }

void OnlineNotice::onStart() {
    const bool due = online::OnlineSession::current() && !online::OnlineSession::noticeRead();
    if (panel) panel->setActive(due);
}

void OnlineNotice::Continuar() {
    engine::settings::setInt(keys::kOnlineNotice, 1);
    engine::log::info("online: the player read what is sent; the game goes online");
    if (panel) panel->setActive(false);
}

void OnlineNotice::Apagar() {
    engine::settings::setInt(keys::kOnlineOff, 1);
    // Stored after the off switch: the other way round, the settings would for a moment hold the
    // note as read with Online still on.
    engine::settings::setInt(keys::kOnlineNotice, 1);
    engine::log::info("online: the player switched Online off at the first launch");
    if (panel) panel->setActive(false);
}

void OnlineNotice::listFields(engine::Fields& f) const {
    f.add("panel", panel);
    f.add("open", isOpen());
}

void OnlineNotice::listOperations(engine::Operations& ops) {
    ops.add("Continuar", [this] { Continuar(); });
    ops.add("Apagar", [this] { Apagar(); });
}

}  // namespace zintaro
