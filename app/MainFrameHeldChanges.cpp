// Changes a device does not hold yet (the keyboard's edits before its write-all, what an
// M20-series mouse keeps aside until its commit): asked about before the window closes or a
// replugged keyboard is read, so that none is lost without the user's word.
#include "app/AppMessages.h"
#include "app/HeldChangesQuestion.h"
#include "app/MainFrame.h"
#include "app/WarrningMessage.h"

std::vector<Family> MainFrame::FamiliesHoldingChanges() const {
    std::vector<Family> families;
    for (Family family : kAllFamilies)
        if (const sessions::FamilyDevice* device = m_devices[familyIndex(family)].get();
            device && device->holdsUnwrittenChanges())
            families.push_back(family);
    return families;
}

HeldChangesChoice MainFrame::AskAboutHeldChanges(HeldChangesMoment moment,
                                                 const std::vector<Family>& families) {
    const std::string text = heldChangesQuestion(moment, families);
    if (m_askHeldChanges)
        return m_askHeldChanges(moment, text);
    return HeldChangesQuestion::Ask(this, moment, text);
}

void MainFrame::Tell(const std::string& text) {
    if (m_showMessage)
        m_showMessage(text);
    else
        WarrningMessage::Tell(this, text);
}

bool MainFrame::MayCloseWithHeldChanges(int result) {
    const std::vector<Family> held = FamiliesHoldingChanges();
    if (held.empty())
        return true;
    BringToFront();  // the question may come from the tray's Exit
    switch (AskAboutHeldChanges(HeldChangesMoment::Closing, held)) {
        case HeldChangesChoice::Discard:
            return true;
        case HeldChangesChoice::Stay:
            m_exiting = false;
            return false;
        case HeldChangesChoice::Write:
            break;
    }
    // Written like any request, behind the progress window; the window closes at their end
    // when every device took them.
    m_closeWhenWritten = result;
    for (Family family : held) {
        sessions::FamilyDevice* device = m_devices[familyIndex(family)].get();
        m_heldWrites.push_back(family);
        Submit(
            family, {}, [device] { device->writeUnwrittenChanges(); }, true);
    }
    return false;
}

void MainFrame::FinishHeldWrites() {
    std::vector<Family> notWritten;
    for (Family family : std::exchange(m_heldWrites, {}))
        if (m_devices[familyIndex(family)]->holdsUnwrittenChanges())
            notWritten.push_back(family);
    const std::optional<int> close = std::exchange(m_closeWhenWritten, std::nullopt);
    if (notWritten.empty()) {
        if (close)
            RequestClose(*close);
        return;
    }
    // Refused: the changes stay in the program and the window with them.
    if (close)
        m_exiting = false;
    Tell(heldChangesNotWrittenText(notWritten));
}

void MainFrame::AskAboutReplugged(Family family) {
    sessions::FamilyDevice* device = m_devices[familyIndex(family)].get();
    if (m_closing || !device || device->connected())
        return;
    if (!device->holdsUnwrittenChanges()) {
        Submit(
            family, {}, [device] { device->ReadAll(); }, false);
        return;
    }
    const HeldChangesChoice choice = AskAboutHeldChanges(HeldChangesMoment::Replugged, {family});
    if (m_pages[familyIndex(family)])
        m_pages[familyIndex(family)]->storeRead();
    switch (choice) {
        case HeldChangesChoice::Discard:
            Submit(
                family, {}, [device] { device->ReadAll(); }, false);
            break;
        case HeldChangesChoice::Stay:
            Submit(
                family, {}, [device] { device->reconnectKeepingChanges(); }, false);
            break;
        case HeldChangesChoice::Write:
            m_heldWrites.push_back(family);
            Submit(
                family, {},
                [device] {
                    if (device->reconnectKeepingChanges())
                        device->writeUnwrittenChanges();
                },
                false);
            break;
    }
}

void MainFrame::NoticeLost(unsigned lostMessage) {
    for (const FamilyMessages& messages : kFamilyMessages) {
        if (messages.lostMessage != lostMessage)
            continue;
        sessions::FamilyDevice* device = m_devices[familyIndex(messages.family)].get();
        if (device && device->loseChangesKeptInDevice())
            Tell(changesLostWithDeviceText(messages.family));
    }
}
