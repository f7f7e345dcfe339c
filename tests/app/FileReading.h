// Reading the chart and report files back as their readers do: the SVG's lines as an XML parser
// sees them, a PDF through poppler's tools (poppler-utils), within a time limit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace kev::test {

// Runs `program` and gives its standard output; empty, with `failure` set, when it does not end
// well within a minute.
inline QByteArray toolOutput(const QString& program, const QStringList& arguments,
                             QString* failure = nullptr) {
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(60000);
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!ended)
            process.kill();
        if (failure)
            *failure = program + QStringLiteral(" ") + arguments.join(QLatin1Char(' ')) +
                       QStringLiteral(": ") +
                       (ended ? QString::fromLocal8Bit(process.readAllStandardError())
                              : QStringLiteral("did not end, or could not start"));
        return {};
    }
    return process.readAllStandardOutput();
}

// A line of an SVG drawing: its stroke as the groups around it set it, and its points.
struct SvgLine {
    QString stroke;        // "#ff0000"
    QString width;         // "2"
    QList<QPointF> points; // as the drawing gives them, between pixels where it does
};

// The drawing's polylines; `wellFormed` tells whether the whole text parsed as XML.
inline std::vector<SvgLine> svgLines(const QByteArray& svg, bool& wellFormed) {
    std::vector<SvgLine> lines;
    QXmlStreamReader xml(svg);
    // The stroke and width in force, group by group.
    QList<QPair<QString, QString>> strokes = {{QString(), QString()}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            QPair<QString, QString> stroke = strokes.last();
            if (attributes.hasAttribute(QStringLiteral("stroke")))
                stroke.first = attributes.value(QStringLiteral("stroke")).toString();
            if (attributes.hasAttribute(QStringLiteral("stroke-width")))
                stroke.second = attributes.value(QStringLiteral("stroke-width")).toString();
            strokes << stroke;
            if (xml.name() == QStringLiteral("polyline")) {
                SvgLine line{stroke.first, stroke.second, {}};
                const QStringList pairs = attributes.value(QStringLiteral("points"))
                                              .toString()
                                              .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const QString& pair : pairs) {
                    const QStringList xy = pair.split(QLatin1Char(','));
                    line.points << QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
                }
                lines.push_back(line);
            }
        } else if (xml.isEndElement()) {
            strokes.removeLast();
        }
    }
    wellFormed = !xml.hasError();
    return lines;
}

} // namespace kev::test
