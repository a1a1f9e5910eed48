/*
 * Turns typed topic names into a folder's entries, in list order and without duplicates. The first
 * unknown name ends the work.
 */
#include "cli/chosentopics.h"

#include "cli/cliapp.h"
#include "core/base/ansi.h"

#include <algorithm>

namespace topicraft::cli {

bool chooseTopics(folder::Folder& f, const std::vector<std::string>& typed,
                  const std::string& shownFolder, std::vector<folder::QzAssociation*>& chosen) {
    chosen.clear();
    if (typed.empty()) {
        chosen = f.index().listOrdinaryTopics();
        return true;
    }
    for (const std::string& t : typed) {
        std::string name;
        folder::QzAssociation* topic = nullptr;
        // A name without an ANSI form leaves `topic` null and is reported like an unknown one.
        if (ansi::fromUtf8(t, name))
            topic = f.index().find(ansi::trimBlanks(name));
        if (!topic) {
            fail("no topic '" + t + "' in " + shownFolder);
            return false;
        }
        chosen.push_back(topic);
    }
    auto row = [&f](const folder::QzAssociation* e) { return f.list().rowOf(&e->key()); };
    // Sorting puts repeats side by side, as std::unique needs: rows 5, 2, 5 become 2, 5, 5 and
    // then 2, 5.
    std::sort(chosen.begin(), chosen.end(), [&](auto* x, auto* y) { return row(x) < row(y); });
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return true;
}

} // namespace topicraft::cli
