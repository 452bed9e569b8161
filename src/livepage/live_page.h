// The page window of the plug-in: a top-level window owned by the host's parent widget. It gets
// what the session reports (SessionEvents) and says when the user closes it; the plug-in then
// ends the session. The graphs, menus and controls and the record files are built on this class.
#pragma once
#include <QWidget>

#include "livepage/session.h"

namespace kinovar::livepage {

class LivePage : public QWidget, public SessionEvents {
  Q_OBJECT

 public:
  // The session and configuration outlive the page.
  LivePage(QWidget* parent, Session& session, const Config& config);

  void badPacket() override;

 signals:
  // The user closed the page.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

  Session& session_;
  const Config& config_;
};

}  // namespace kinovar::livepage
