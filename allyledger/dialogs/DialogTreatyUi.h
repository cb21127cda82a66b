// The treaty commands' questions put to the user: the Sign treaty dialog and a Yes/No box.
#pragma once

#include <memory>

#include "allyledger/plugin/TreatyUi.h"

namespace allyledger {

class DialogTreatyUi : public TreatyUi {
public:
    // Asks the host for the game's races, then runs the Sign treaty dialog with them.
    bool SignTreaty(CAllyledgerApp& app, const CString& game, int turn, SignTerms& terms) override;
    bool ConfirmBreak(const CString& question) override;
    void Tell(const CString& message) override;
};

// The questions put through the plug-in's own dialogs and message boxes.
std::unique_ptr<TreatyUi> MakeDialogTreatyUi();

} // namespace allyledger
