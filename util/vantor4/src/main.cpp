// The automation host: "vantor4 /queueName:<name>" connects to the library's pipes of that
// name and serves requests until "#QUIT" or until the library goes away.

#include "host_pipes.h"
#include "object_model.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString queueName;
    for (const QString& arg : app.arguments().mid(1))
        if (arg.startsWith(QLatin1String("/queueName:")))
            queueName = arg.mid(11);
    HostPipes pipes;
    if (queueName.isEmpty() || !pipes.connect(queueName))
        return 2;
    QFile record(QString::fromLocal8Bit(qgetenv("VANTOR4_RECORD")));
    if (!record.fileName().isEmpty() && !record.open(QIODevice::Append))
        return 2;
    ObjectModel model(pipes);
    try {
        for (bool going = true; going;) {
            going = model.serve();
            if (record.isOpen()) {
                record.write(pipes.takeConsumed().toHex() + '\n');
                record.flush();
            }
            pipes.flush();
        }
    } catch (const PipeClosed&) {
        return 1;
    }
    return 0;
}
