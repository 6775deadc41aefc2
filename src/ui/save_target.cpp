/// @brief Where a save writes: the name given with its type's suffix, and no file replaced unasked.
#include "ui/save_target.h"

#include <QFileInfo>

namespace quavix {

SaveTarget SaveTargetFor(const SaveAnswer& answer, const SaveQuestion& question) {
    if (const auto typed = TypeOfName(answer.path, question.types)) return {answer.path, *typed};
    const FileType& chosen = question.types.at(answer.type);
    return {chosen.suffixes.isEmpty() ? answer.path : answer.path + "." + chosen.suffixes.first(), answer.type};
}

std::optional<SaveTarget> AskSaveTarget(Prompter& prompter, SaveQuestion question) {
    for (;;) {
        const SaveAnswer answer = prompter.AskSaveFile(question);
        if (answer.path.isEmpty()) return std::nullopt;
        const SaveTarget target = SaveTargetFor(answer, question);
        // The question is about the name that will be written, after the suffix was added. A
        // folder of that name is no file to replace: the write fails and says so.
        const QFileInfo existing(target.path);
        if (!existing.exists() || existing.isDir() || prompter.AskReplace(target.path)) return target;
        question.folder = QFileInfo(target.path).absolutePath();
        question.selectedType = target.type;
    }
}

}  // namespace quavix
