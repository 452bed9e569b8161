// The plug-in's process-wide state behind the exported functions: the configuration, and while a
// page is open its session, page and timer. GUI thread only.
#pragma once
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "livepage/config.h"
#include "livepage/live_page.h"
#include "livepage/session.h"

namespace kinovar::livepage {

class Plugin final : public SessionEvents {
 public:
  static Plugin& instance();

  Config& config() { return config_; }
  // Opens the page on the host's serial descriptor; false when a page is open, there is no
  // QApplication on this thread, or the unit does not answer.
  bool open(void* parent, int32_t fd);
  bool isOpen() const { return open_; }
  // One timer tick.
  void tick();

  void recordDue(const RecordWrite& write, const History& history) override;
  void testStopped() override;
  void lampChanged(Lamp lamp) override;
  void badPacket() override;
  void samplesAdded(size_t count) override;

 private:
  void pageClosed();
  void finishClose();

  Config config_;
  std::unique_ptr<Session> session_;
  QPointer<LivePage> page_;
  QPointer<QTimer> timer_;
  QMetaObject::Connection closedConnection_;
  QMetaObject::Connection destroyedConnection_;
  bool open_ = false;
  bool closeAfterTick_ = false;
};

}  // namespace kinovar::livepage
