#pragma once
// A question with three answers, "Evet", "Hayır" and "İptal" (as before closing a window with
// pending edits), asked through the Messenger port. A messenger that offers the three buttons
// implements ChoiceAsker; any other one is asked its Yes/No question.

#include "common/Messenger.h"

#include <deque>
#include <initializer_list>

namespace orv {

enum class Choice { Yes, No, Cancel };

class ChoiceAsker {
public:
    virtual ~ChoiceAsker() = default;
    virtual Choice choose(const QString& question) = 0;
};

inline Choice choose(Messenger& messenger, const QString& question)
{
    if (auto* asker = dynamic_cast<ChoiceAsker*>(&messenger))
        return asker->choose(question);
    return messenger.ask(question) ? Choice::Yes : Choice::No;
}

// A recording messenger that answers three-way questions from a script (then as a Yes/No
// question from its answers).
class RecordingChoiceMessenger : public RecordingMessenger, public ChoiceAsker {
public:
    using RecordingMessenger::RecordingMessenger;

    Choice choose(const QString& question) override
    {
        if (m_choices.empty())
            return ask(question) ? Choice::Yes : Choice::No;
        const Choice choice = m_choices.front();
        m_choices.pop_front();
        m_asked << question;
        return choice;
    }
    void queueChoices(std::initializer_list<Choice> choices) { m_choices.insert(m_choices.end(), choices); }
    // The three-way questions asked from the script, in order.
    const QStringList& choiceQuestions() const { return m_asked; }

private:
    std::deque<Choice> m_choices;
    QStringList m_asked;
};

} // namespace orv
