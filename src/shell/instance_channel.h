// The second-start check. While the main frame is open it serves the local channel "KINOVAR"; a
// second start finds it, sends "INFRONT" (the running copy comes to the front) and ends without
// opening a window. The channel is a local socket in a folder only the user can enter (the runtime
// folder, else kinovar-<uid> in the temporary folder), and each end checks that the other runs as
// the same user.
#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace kinovar {

inline constexpr const char* kInstanceService = "KINOVAR";
inline constexpr const char* kInFrontCommand = "INFRONT";

// The socket path of the service for this user; empty when no folder of the user's own can be
// had (then the program starts without the check).
QString instanceServiceName();

// Hands over to a running copy: true when one answered and was sent "INFRONT".
bool handOverToRunningCopy(const QString& serviceName = instanceServiceName());

class InstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit InstanceServer(QObject* parent = nullptr);
  ~InstanceServer() override;

  // Starts serving; a socket left by a copy that ended abnormally is replaced.
  bool listen(const QString& serviceName = instanceServiceName());
  void close();
  bool isListening() const;

 signals:
  // "INFRONT" arrived; any other command is ignored.
  void inFrontRequested();

 private:
  void accept();

  QLocalServer* server_;
};

}  // namespace kinovar
