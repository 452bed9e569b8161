#include "shell/instance_channel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinovar {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kCommandBytes = 64;  // a command longer than this is not one of ours

// A folder only this user can enter: a real folder (no link to one), owned by the user, closed
// to everybody else.
bool privateFolder(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The user id at the other end of a connected local socket; -1 when it cannot be told.
long peerUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return -1;
  return long(credentials.uid);
}

bool sameUser(const QLocalSocket& socket) { return peerUser(socket) == long(::getuid()); }

}  // namespace

QString instanceServiceName() {
  const QString service = QString::fromLatin1(kInstanceService);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && privateFolder(runtime)) return QDir(runtime).filePath(service);
  // Without one, a folder of our own in the temporary folder. A name in a folder anybody can
  // write is one another user can take first: when the folder is not ours alone, there is no
  // second-start check at all.
  const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("kinovar-") + QString::number(::getuid()));
  if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return {};
  return privateFolder(folder) ? QDir(folder).filePath(service) : QString();
}

bool handOverToRunningCopy(const QString& serviceName) {
  if (serviceName.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(serviceName);
  if (!socket.waitForConnected(kConnectMs)) return false;  // the normal case of a first start
  if (!sameUser(socket)) {  // not our program: this one starts as if it were the first
    socket.abort();
    return false;
  }
  socket.write(QByteArray(kInFrontCommand) + '\n');
  socket.waitForBytesWritten(kConnectMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectMs);
  return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() { close(); }

bool InstanceServer::listen(const QString& serviceName) {
  if (serviceName.isEmpty()) return false;
  if (server_->listen(serviceName)) return true;
  if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
  // Nobody answered the hand-over, so the socket is a leftover.
  QLocalServer::removeServer(serviceName);
  return server_->listen(serviceName);
}

void InstanceServer::close() {
  if (server_->isListening()) server_->close();
}

bool InstanceServer::isListening() const { return server_->isListening(); }

void InstanceServer::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!sameUser(*socket)) {  // only this user's second start may bring the frame forward
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto readCommands = [this, socket](bool ended) {
      while (socket->canReadLine()) {
        if (socket->readLine(kCommandBytes + 1).trimmed() == kInFrontCommand) emit inFrontRequested();
      }
      if (ended) {
        // The last command may come without its line end.
        if (socket->read(kCommandBytes + 1).trimmed() == kInFrontCommand) emit inFrontRequested();
      } else if (socket->bytesAvailable() > kCommandBytes) {
        socket->abort();
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, [readCommands] { readCommands(false); });
    connect(socket, &QLocalSocket::disconnected, this, [readCommands, socket] {
      readCommands(true);
      socket->deleteLater();
    });
  }
}

}  // namespace kinovar
