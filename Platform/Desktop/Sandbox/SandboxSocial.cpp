/*
 * Turns the rating sheet's appearance and its two buttons into listener events, each passing a
 * lifetime check when the sheet calls back and a second one when the queued event runs.
 */
#include "Desktop/Sandbox/SandboxSocial.h"

#include "Desktop/Host/Sheets.h"
#include "GameEngine/LocalizationManager.h"

namespace desktop::sandbox {

void SandboxRating::tell(std::function<void(plugins::RatingListener&)> event) {
    // The listener is read when the queued call runs, so one replaced meanwhile gets no event, and
    // a null one drops it.
    later(lifetime_, [this, event = std::move(event)] {
        if (listener_) event(*listener_);
    });
}

void SandboxRating::show(bool) {
    host::Sheet sheet;
    sheet.kind = host::SheetKind::Dialog;
    sheet.title = LocalizedString("APP_NAME", "Qorvane");
    sheet.buttons = {{host::SHEET_CANCEL, LocalizedString("HOST_CANCEL", "Cancel"),
                      guarded(lifetime_, [this] { tell([](plugins::RatingListener& l) { l.onRatingDeclined(); }); })},
                     {host::SHEET_OK, LocalizedString("HOST_OK", "OK"),
                      guarded(lifetime_, [this] { tell([](plugins::RatingListener& l) { l.onRatingRate(); }); })}};
    sheet.onShown =
        guarded(lifetime_, [this] { tell([](plugins::RatingListener& l) { l.onRatingPromptDisplayed(); }); });
    host::Sheets::instance().open(std::move(sheet));
}

void SandboxRating::userDidSignificantEvent(bool force) {
    if (force) show(true);
}

} // namespace desktop::sandbox
