#pragma once
// The topic list's shared pictures: the five note images and the five drag
// cursors, made when the first list is created and dropped with the last.

#include "app/editors/topiclisticon.h"

#include <QCursor>
#include <QPixmap>
#include <memory>

namespace topicraft::app {

enum class DragCursor { None, Arrow, Note, MultNote, NotP, MultNotP, Link };

class TopicListImages {
public:
    // Holds the pictures while at least one holder lives.
    class Holder {
    public:
        Holder();
        ~Holder();
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        const TopicListImages& images() const;
    };

    // The note image stretched to `size` (cached per size); null for None.
    QPixmap note(NoteIcon icon, QSize size) const;
    QCursor cursor(DragCursor which) const;
    // How many lists hold the pictures now.
    static int holders();

private:
    struct Data;
    TopicListImages();
    ~TopicListImages();
    friend struct std::default_delete<TopicListImages>;
    std::unique_ptr<Data> m_data;
};

} // namespace topicraft::app
