/*
 * Builds the held-changes texts from the toolkit's text table. Each one picks a text by its key,
 * choosing between two keys by the moment where the question has both, and fills in the family
 * codes that namesOf joins.
 */
#include "app/HeldChanges.h"

#include "ui/SaveFailureText.h"
#include "ui/TextTable.h"

namespace {

// Joins the family codes with ", " in the given order. An empty list gives an empty string, and
// K30 then M20_Driver gives "K30, M20_Driver".
std::string namesOf(const std::vector<Family>& families) {
    std::string names;
    for (Family family : families) {
        if (!names.empty())
            names += ", ";
        names += familyInfo(family).code;
    }
    return names;
}

}  // namespace

std::string heldChangesQuestion(HeldChangesMoment moment, const std::vector<Family>& families) {
    return ui::fillText(ui::Text(moment == HeldChangesMoment::Closing ? "*793" : "*798"),
                        {namesOf(families)});
}

std::string heldChangesStayText(HeldChangesMoment moment) {
    return ui::Text(moment == HeldChangesMoment::Closing ? "*796" : "*799");
}

std::string heldChangesNotWrittenText(const std::vector<Family>& families) {
    return ui::fillText(ui::Text("*789"), {namesOf(families)});
}

std::string changesLostWithDeviceText(Family family) {
    return ui::fillText(ui::Text("*797"), {familyInfo(family).code});
}
