/*
 * Supplies the readers the plot checks use. External Debian programs (Ghostscript, rsvg-convert,
 * ImageMagick's convert, hp2xx, LibreOffice, python3 with ezdxf) render or read each file inside a
 * work folder, while in-process parsers read HP-GL and PCL raster bytes directly. Each external
 * reader first looks up its program and reports it in `missing` when it is absent. Otherwise it
 * runs the program with a fixed environment and time limit, then loads the PNGs left behind, with
 * transparency put on white. All CGM files go through one LibreOffice run driven by a Basic macro
 * written into a fresh profile, and helpers strip texts from SVG and CGM bytes and look for ink in
 * an image.
 */
#include "tests/qt/readers/plot_readers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zv::readers {

namespace {

// A program from Debian's own folders, blank when it is not there.
std::string debianProgram(const std::string& name) {
  // Only these two folders are searched, whatever the caller's PATH; /usr/bin wins when both hold
  // the program.
  for (const char* dir : {"/usr/bin/", "/bin/"}) {
    const std::string p = dir + name;
    if (QFileInfo(QString::fromStdString(p)).isExecutable()) return p;
  }
  return {};
}

struct Run {
  std::string error;  // blank when it ran and ended with code 0
  // Standard output and standard error together, since run merges the channels.
  std::string output;
};

// Runs a program (no shell) in a folder with Debian's PATH and the folder as
// HOME, for at most `seconds`.
Run run(const std::string& program, const QStringList& args, const std::string& folder, int seconds) {
  QProcess p;
  // A default QProcessEnvironment is empty, so nothing from the caller's environment reaches the
  // program besides these three variables.
  QProcessEnvironment env;
  env.insert("PATH", "/usr/bin:/bin");
  env.insert("HOME", QString::fromStdString(folder));
  env.insert("LANG", "C.UTF-8");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(folder));
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString::fromStdString(program), args);
  Run r;
  // Ten seconds to start, separate from the run's own limit.
  if (!p.waitForStarted(10000)) {
    r.error = program + " did not start";
    return r;
  }
  if (!p.waitForFinished(seconds * 1000)) {
    // A program past its limit is killed and given five more seconds to end, so the QProcess is
    // not destroyed while the program still runs.
    p.kill();
    p.waitForFinished(5000);
    r.error = program + " did not finish within " + std::to_string(seconds) + " s";
    return r;
  }
  r.output = p.readAll().toStdString();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    r.error = program + " failed (code " + std::to_string(p.exitCode()) + "): " + r.output;
  return r;
}

// A rendering with its transparency put on white.
QImage onWhite(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  // Painting over a white fill makes transparent areas read as white paper in the ink tests; every
  // page the readers load comes out in RGB32.
  painter.drawImage(0, 0, image);
  return out;
}

// Takes the Reading by value, so the caller's fields carry over. Loading stops at the first file
// Qt cannot load and keeps the pages before it.
Reading loadPages(const QStringList& files, Reading r) {
  for (const QString& f : files) {
    const QImage image(f);
    if (image.isNull()) {
      r.error = "no rendering " + f.toStdString();
      return r;
    }
    r.pages.push_back(onWhite(image));
  }
  // An empty file list is also an error, for example when Ghostscript wrote no page-1.png.
  if (r.pages.empty() && r.error.empty()) r.error = "no page was rendered";
  return r;
}

// A fresh folder inside the work folder.
std::string freshFolder(const std::string& work, const std::string& name) {
  QDir d(QString::fromStdString(work));
  d.mkpath(QString::fromStdString(name));
  QDir sub(d.filePath(QString::fromStdString(name)));
  // Only files are removed, so a reused folder starts without the last run's outputs; subfolders
  // stay.
  for (const QString& f : sub.entryList(QDir::Files)) sub.remove(f);
  return sub.absolutePath().toStdString();
}

// One program making one PNG from the file.
Reading renderOne(const std::string& program, const QStringList& args, const std::string& png,
                  const std::string& folder) {
  Reading r;
  const std::string exe = debianProgram(program);
  if (exe.empty()) {
    r.missing = program;
    return r;
  }
  // Removing the target first keeps a stale page from passing for this run's output when the
  // program exits with 0 but writes nothing.
  QFile::remove(QString::fromStdString(png));
  // Every single-file reader gets 60 seconds.
  if (const Run done = run(exe, args, folder, 60); !done.error.empty()) {
    r.error = done.error;
    return r;
  }
  return loadPages({QString::fromStdString(png)}, r);
}

// The profile of a LibreOffice run: complete already (so the first start
// copies nothing over it), with a Basic library whose macro converts each
// pair of file URLs. Impress lays a CGM picture out on a 28 x 21 cm page
// whatever the slide's own size (16:9 by default), so the macro gives the
// slide that size before it exports it.
void writeLibreOfficeProfile(const std::string& profile) {
  QDir root(QString::fromStdString(profile));
  root.mkpath("user/basic/Plots");
  const auto put = [&root](const char* name, const std::string& text) {
    QFile f(root.filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.data(), static_cast<qint64>(text.size()));
  };
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  put("user/registrymodifications.xcu",
      head + "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
             "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
             "<item oor:path=\"/org.openoffice.Setup/Office\"><prop oor:name=\"ooSetupInstCompleted\" "
             "oor:op=\"fuse\"><value>true</value></prop></item></oor:items>\n");
  // script.xlc registers the Plots library, script.xlb names its one module Convert, and
  // Convert.xba holds the Basic code; renderCgm's macro URL calls Plots.Convert.ToPng.
  put("user/basic/script.xlc",
      head + "<!DOCTYPE library:libraries PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"libraries.dtd\">\n"
             "<library:libraries xmlns:library=\"http://openoffice.org/2000/library\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><library:library library:name=\"Plots\" "
             "xlink:href=\"$(USER)/basic/Plots/script.xlb/\" xlink:type=\"simple\" library:link=\"false\"/>"
             "</library:libraries>\n");
  put("user/basic/Plots/script.xlb",
      head + "<!DOCTYPE library:library PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"library.dtd\">\n"
             "<library:library xmlns:library=\"http://openoffice.org/2000/library\" library:name=\"Plots\" "
             "library:readonly=\"false\" library:passwordprotected=\"false\"><library:element "
             "library:name=\"Convert\"/></library:library>\n");
  // Quotes are written as &quot; because the Basic source sits inside XML. One loads a file
  // hidden, sizes slide 0 to 28000 by 21000 hundredths of a millimetre and exports it as PNG. On
  // Error Resume Next lets a failing file leave no PNG instead of stopping the rest. ToPng walks
  // the URLs two at a time and then terminates LibreOffice, which is what lets run see the process
  // finish.
  put("user/basic/Plots/Convert.xba",
      head + "<!DOCTYPE script:module PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"module.dtd\">\n"
             "<script:module xmlns:script=\"http://openoffice.org/2000/script\" script:name=\"Convert\" "
             "script:language=\"StarBasic\">\n"
             "Sub One(inUrl As String, outUrl As String)\n"
             "  On Error Resume Next\n"
             "  Dim load(0) As New com.sun.star.beans.PropertyValue\n"
             "  load(0).Name = &quot;Hidden&quot;\n"
             "  load(0).Value = True\n"
             "  Dim doc As Object\n"
             "  doc = StarDesktop.loadComponentFromURL(inUrl, &quot;_blank&quot;, 0, load())\n"
             "  If IsNull(doc) Then Exit Sub\n"
             "  Dim page As Object\n"
             "  page = doc.DrawPages.getByIndex(0)\n"
             "  page.Width = 28000\n"
             "  page.Height = 21000\n"
             "  Dim store(0) As New com.sun.star.beans.PropertyValue\n"
             "  store(0).Name = &quot;FilterName&quot;\n"
             "  store(0).Value = &quot;impress_png_Export&quot;\n"
             "  doc.storeToURL(outUrl, store())\n"
             "  doc.close(True)\n"
             "End Sub\n"
             "Sub ToPng(pairs As String)\n"
             "  On Error Resume Next\n"
             "  Dim items() As String\n"
             "  items = Split(pairs, &quot; &quot;)\n"
             "  Dim i As Integer\n"
             "  For i = 0 To UBound(items) - 1 Step 2\n"
             "    One(items(i), items(i + 1))\n"
             "  Next i\n"
             "  StarDesktop.terminate()\n"
             "End Sub\n"
             "</script:module>\n");
}

std::string fileUrl(const std::string& path) {
  // FullyEncoded percent-encodes spaces, so a URL never holds a space and the space-separated pair
  // list splits back correctly in the macro.
  return QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath())
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

}  // namespace

std::string fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string svgWithoutTexts(const std::string& bytes) {
  std::string out;
  std::size_t at = 0;
  // Each cut runs from a '<text' to the first '</text>' after it, the seven characters of the
  // close included: 'a<text>b</text>c' becomes 'ac'. A '<text' with no close after it ends the
  // cutting, and the rest is kept as it stands.
  for (std::size_t open = bytes.find("<text", at); open != std::string::npos; open = bytes.find("<text", at)) {
    const std::size_t close = bytes.find("</text>", open);
    if (close == std::string::npos) break;
    out.append(bytes, at, open - at);
    at = close + 7;
  }
  return out.append(bytes, at, std::string::npos);
}

std::string cgmWithoutTexts(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  // Reads a big-endian 16-bit word at `at`; the callers first check that two bytes are there.
  const auto word = [&bytes](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8) | static_cast<unsigned char>(bytes[at + 1]);
  };
  // Walks the bytes element by element: the head word holds the class in its top 4 bits, the id in
  // the next 7 and the parameter length in the low 5.
  while (i + 2 <= bytes.size()) {
    const std::size_t from = i;
    const unsigned head = word(i);
    i += 2;
    std::size_t length = head & 31;
    if (length == 31) {  // the long form, one partition
      if (i + 2 > bytes.size()) return {};
      length = word(i) & 0x7FFF;
      i += 2;
    }
    // Parameters are padded to an even count, so a length of 5 moves 6 bytes. For example, head
    // 0x4085 gives class 4, id 4 and length 5, an 8-byte element that is dropped.
    i += length + length % 2;
    // An element running past the end makes the whole result empty, as does a single byte left
    // over at the end.
    if (i > bytes.size()) return {};
    const unsigned cls = head >> 12, id = (head >> 5) & 127;
    // Elements are copied whole, head and padding included, so kept elements stay byte for byte as
    // they were.
    if (!(cls == 4 && (id == 4 || id == 5 || id == 6))) out.append(bytes, from, i - from);
  }
  return i == bytes.size() ? out : std::string();
}

Reading renderPostScript(const std::string& file, bool eps, const std::string& workFolder) {
  Reading r;
  const std::string gs = debianProgram("gs");
  if (gs.empty()) {
    r.missing = "gs";
    return r;
  }
  const std::string out = freshFolder(workFolder, "gs");
  // -dEPSCrop crops the output to the EPS bounding box instead of a full page.
  QStringList args{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72"};
  if (eps) args << "-dEPSCrop";
  args << QString::fromStdString("-sOutputFile=" + out + "/page-%d.png") << QString::fromStdString(file);
  if (const Run done = run(gs, args, workFolder, 60); !done.error.empty()) {
    r.error = done.error;
    return r;
  }
  QStringList pages;
  // Ghostscript numbers pages from 1, and pages are collected up to the first missing number, so
  // the fresh folder keeps an older run's later pages from joining.
  for (int n = 1; QFile::exists(QString::fromStdString(out + "/page-" + std::to_string(n) + ".png")); ++n)
    pages << QString::fromStdString(out + "/page-" + std::to_string(n) + ".png");
  return loadPages(pages, r);
}

ShownTexts postScriptTexts(const std::string& file, const std::string& workFolder) {
  ShownTexts r;
  const std::string gs = debianProgram("gs");
  if (gs.empty()) {
    r.missing = "gs";
    return r;
  }
  // Defined before the file binds its procedures, so they call this show.
  const Run done = run(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNODISPLAY", "-c", "/show { print (\\n) print } def",
                            "-f", QString::fromStdString(file)},
                       workFolder, 60);
  if (!done.error.empty()) {
    r.error = done.error;
    return r;
  }
  // Each line of the merged output becomes one entry, in the order it was printed.
  std::istringstream lines(done.output);
  for (std::string line; std::getline(lines, line);) r.texts.push_back(line);
  return r;
}

Reading renderSvg(const std::string& file, const std::string& workFolder) {
  const std::string png = freshFolder(workFolder, "rsvg") + "/page.png";
  // -b white gives the SVG an opaque white background.
  return renderOne("rsvg-convert", {"-b", "white", "-o", QString::fromStdString(png), QString::fromStdString(file)},
                   png, workFolder);
}

Reading renderImage(const std::string& file, const std::string& workFolder) {
  const std::string png = freshFolder(workFolder, "magick") + "/page.png";
  // The PNG24: prefix makes convert write a 24-bit PNG whatever the input.
  return renderOne("convert", {QString::fromStdString(file), QString::fromStdString("PNG24:" + png)}, png,
                   workFolder);
}

Reading renderHpgl(const std::string& file, const std::string& workFolder) {
  const std::string png = freshFolder(workFolder, "hp2xx") + "/page.png";
  return renderOne("hp2xx",
                   {"-q", "-m", "png", "-c", "12345671", "-f", QString::fromStdString(png), QString::fromStdString(file)},
                   png, workFolder);
}

std::map<std::string, Reading> renderCgm(const std::vector<std::string>& files, const std::string& workFolder) {
  std::map<std::string, Reading> out;
  const std::string soffice = debianProgram("soffice");
  if (soffice.empty()) {
    // Without soffice every file, copies included, is reported missing rather than failed.
    for (const std::string& f : files) out[f].missing = "soffice";
    return out;
  }
  const std::string folder = freshFolder(workFolder, "impress");
  const std::string profile = folder + "/profile";
  writeLibreOfficeProfile(profile);
  std::string pairs;
  std::vector<std::string> pngs;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Outputs are numbered by position, so each input's PNG is known without LibreOffice reporting
    // which one it wrote.
    pngs.push_back(folder + "/page-" + std::to_string(i + 1) + ".png");
    pairs += (pairs.empty() ? "" : " ") + fileUrl(files[i]) + " " + fileUrl(pngs.back());
  }
  // -env:UserInstallation points LibreOffice at the profile written above; the macro URL passes
  // all pairs as one string argument.
  const QStringList args{QString::fromStdString("-env:UserInstallation=" + fileUrl(profile)), "--headless",
                         "--norestore", "--nologo",
                         QString::fromStdString("macro:///Plots.Convert.ToPng(\"" + pairs + "\")")};
  // Some 70 s on a machine loaded to twice its cores; within the limit of
  // the tests that run it (cmake/zelvane.cmake), so that this says why.
  const Run done = run(soffice, args, folder, 180);
  for (std::size_t i = 0; i < files.size(); ++i) {
    Reading r;
    r.error = done.error;
    // One run serves all files. If it failed, each file gets its error; otherwise each PNG is
    // loaded alone, so a file the macro skipped fails with "no rendering" while the others pass.
    out[files[i]] = r.error.empty() ? loadPages({QString::fromStdString(pngs[i])}, r) : r;
  }
  return out;
}

DxfReading readDxf(const std::string& file) {
  DxfReading r;
  // Debian's own python3: a python3 earlier on PATH may not see Debian's modules.
  const std::string python = debianProgram("python3");
  if (python.empty()) {
    r.missing = "python3";
    return r;
  }
  // The script exits with 77 when ezdxf cannot be imported. It prints one line per LINE entity
  // (start, end, colour) and a bare word per POINT or TEXT, and skips every other entity.
  const char* script =
      "import sys\n"
      "try:\n"
      "    import ezdxf\n"
      "except ImportError:\n"
      "    sys.exit(77)\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for e in doc.modelspace():\n"
      "    t = e.dxftype()\n"
      "    if t == 'LINE':\n"
      "        print('LINE', e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, e.dxf.color)\n"
      "    elif t in ('POINT', 'TEXT'):\n"
      "        print(t)\n";
  // Unlike run, this keeps the channels apart: standard error gives the failure message and
  // standard output holds only the entity lines.
  QProcess p;
  QProcessEnvironment env;
  env.insert("PATH", "/usr/bin:/bin");
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(python), {"-c", script, QString::fromStdString(file)});
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
    p.kill();
    r.error = "python3 did not run";
    return r;
  }
  // Checked before the status, since 77 is the script's own sign that the module is missing.
  if (p.exitCode() == 77) {
    r.missing = "python3-ezdxf";
    return r;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    r.error = "ezdxf could not read the file: " + p.readAllStandardError().toStdString();
    return r;
  }
  std::istringstream lines(p.readAllStandardOutput().toStdString());
  std::string kind;
  // Parses whitespace-separated tokens; a LINE reads five numbers after its word.
  while (lines >> kind) {
    if (kind == "LINE") {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      int colour = 0;
      lines >> x0 >> y0 >> x1 >> y1 >> colour;
      r.lines.push_back({QLineF(x0, y0, x1, y1), colour});
    } else if (kind == "POINT") {
      ++r.points;
    } else if (kind == "TEXT") {
      ++r.texts;
    }
  }
  return r;
}

HpglReading parseHpgl(const std::string& bytes) {
  HpglReading r;
  std::size_t i = 0;
  int pen = 0;
  QPointF at;
  // Splits on commas. An item stod cannot read counts as 0, and an empty parameter string gives no
  // numbers at all.
  const auto numbers = [](const std::string& params) {
    std::vector<double> v;
    std::stringstream s(params);
    std::string item;
    while (std::getline(s, item, ',')) {
      try {
        v.push_back(std::stod(item));
      } catch (...) {
        v.push_back(0.0);
      }
    }
    return v;
  };
  while (i < bytes.size()) {
    // Whitespace and stray semicolons between commands are skipped.
    if (std::isspace(static_cast<unsigned char>(bytes[i])) != 0 || bytes[i] == ';') {
      ++i;
      continue;
    }
    // Every command is two capital letters; anything else stops parsing and reports the byte
    // offset.
    if (i + 1 >= bytes.size() || std::isupper(static_cast<unsigned char>(bytes[i])) == 0 ||
        std::isupper(static_cast<unsigned char>(bytes[i + 1])) == 0) {
      r.error = "no command at byte " + std::to_string(i);
      return r;
    }
    const std::string command = bytes.substr(i, 2);
    i += 2;
    r.lastCommand = command;
    if (command == "LB") {
      // A label's text runs to the byte 0x03 and needs no ';'; the terminator is consumed.
      const std::size_t end = bytes.find('\x03', i);
      if (end == std::string::npos) {
        r.error = "a label without its end";
        return r;
      }
      r.labels.push_back(bytes.substr(i, end - i));
      i = end + 1;
      continue;
    }
    const std::size_t end = bytes.find(';', i);
    if (end == std::string::npos) {
      r.error = "command " + command + " without its ';'";
      return r;
    }
    const std::vector<double> v = numbers(bytes.substr(i, end - i));
    i = end + 1;
    // SP selects the pen stamped on later strokes; the pen is 0 until one is selected. PU with
    // numbers moves to its last pair only.
    if (command == "SP" && !v.empty()) pen = static_cast<int>(v[0]);
    else if (command == "NP" && !v.empty()) r.declaredPens = static_cast<int>(v[0]);
    else if (command == "PC" && v.size() == 4)
      r.penColours[static_cast<int>(v[0])] = QColor(static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    else if (command == "PU" && v.size() >= 2)
      at = QPointF(v[v.size() - 2], v[v.size() - 1]);
    else if (command == "PD")
      for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        // PD draws from the current point through each pair in turn and moves the point along.
        // From (0,0), 'PD10,0,10,10;' gives (0,0)-(10,0) and then (10,0)-(10,10). A trailing odd
        // number is ignored, and PD without numbers draws nothing.
        const QPointF to(v[k], v[k + 1]);
        r.strokes.push_back({QLineF(at, to), pen});
        at = to;
      }
    else if (command != "IN" && command != "IW" && command != "SI" && command != "PU" && command != "PA" &&
             command != "SP") {
      // Commands with too few numbers for the branches above also land here, and pass only if
      // listed: 'PC1;' is reported as unknown.
      r.error = "unknown command " + command;
      return r;
    }
  }
  return r;
}

PclReading parsePcl(const std::string& bytes) {
  PclReading r;
  int width = 0, height = 0;
  bool inRaster = false;
  std::vector<std::string> rows;  // of the page being read
  // Only the first failure is kept, and the main loop stops once an error is set.
  const auto fail = [&r](const std::string& why) {
    if (r.error.empty()) r.error = why;
  };
  std::size_t i = 0;
  bool first = true;
  while (i < bytes.size() && r.error.empty()) {
    const char c = bytes[i];
    if (c == '\f') {
      if (inRaster) fail("a form feed inside a raster");
      ++r.formFeeds;
      // Each form feed closes a page from the rows read since the last one, at the width last set
      // by *rS; rows shorter than that width leave white.
      QImage page(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
      page.fill(Qt::white);
      for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < width; ++x) {
          const std::string& row = rows[static_cast<std::size_t>(y)];
          const auto byte = static_cast<std::size_t>(x / 8);
          // Bits run most significant first: x = 9 reads bit 0x40 of byte 1.
          if (byte < row.size() && (static_cast<unsigned char>(row[byte]) & (0x80 >> (x % 8))) != 0)
            page.setPixel(x, y, qRgb(0, 0, 0));
        }
      // When a height was declared with *rT, every page must have exactly that many rows.
      if (height != 0 && page.height() != height) fail("a page of " + std::to_string(page.height()) + " rows, not " + std::to_string(height));
      r.pages.push_back(page);
      rows.clear();
      ++i;
      continue;
    }
    if (c != '\x1b' || i + 1 >= bytes.size()) {
      fail("a byte outside any command at " + std::to_string(i));
      break;
    }
    // ESC E is a reset. It is accepted as the first command or as the file's last two bytes, and
    // is an error anywhere else.
    if (bytes[i + 1] == 'E') {
      if (first) r.reset = true;
      else if (i + 2 == bytes.size()) r.resetAtEnd = true;
      else fail("a reset in the middle");
      first = false;
      i += 2;
      continue;
    }
    first = false;
    // ESC, a parameter character, a group character, a value, a final letter.
    if (i + 3 >= bytes.size()) {
      fail("a command cut short");
      break;
    }
    // For example, ESC followed by '*r1000S' gives head '*r', digits '1000' and command '*rS',
    // which sets the width to 1000. Empty digits give 0.
    const std::string head = bytes.substr(i + 1, 2);
    std::size_t j = i + 3;
    while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) != 0 || bytes[j] == '-' || bytes[j] == '.')) ++j;
    if (j >= bytes.size()) {
      fail("a command without its letter");
      break;
    }
    const std::string digits = bytes.substr(i + 3, j - i - 3);
    const int value = digits.empty() ? 0 : std::atoi(digits.c_str());
    const std::string command = head + bytes[j];
    i = j + 1;
    if (command == "&lO") r.landscape = value == 1;
    else if (command == "*tR") r.resolutions.push_back(value);
    else if (command == "*rS") width = value;
    else if (command == "*rT") height = value;
    else if (command == "*bM") {
      if (value != 0) fail("compression mode " + std::to_string(value));
    } else if (command == "*rA") {
      if (inRaster) fail("a raster started twice");
      inRaster = true;
    } else if (command == "*bW") {
      if (!inRaster) fail("a row outside a raster");
      // *bW is followed by `value` raw bytes of row data, taken as they are without looking for
      // commands inside them.
      if (value < 0 || i + static_cast<std::size_t>(value) > bytes.size()) {
        fail("a row longer than the file");
        break;
      }
      r.rowBytes.push_back(value);
      rows.push_back(bytes.substr(i, static_cast<std::size_t>(value)));
      i += static_cast<std::size_t>(value);
    } else if (command == "*rB" || command == "*rC") {
      if (!inRaster) fail("a raster ended that was not started");
      inRaster = false;
    } else {
      fail("unknown command " + command);
    }
  }
  return r;
}

// The smallest box holding every pixel whose darkest channel is under 250, or an empty QRect when
// there is none.
QRect inkBox(const QImage& image) {
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = line[x];
      if (std::min({qRed(p), qGreen(p), qBlue(p)}) >= 250) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

bool inkNear(const QImage& image, QPoint at, int radius) {
  // True when any pixel in the square passes inkColourNear's whiteness threshold.
  return inkColourNear(image, at, radius) != QColor(Qt::white);
}

QColor inkColourNear(const QImage& image, QPointF at, int radius) {
  QColor best(Qt::white);
  int strongest = 15;  // (255 - component) summed: anything paler counts as white
  // The square spans `radius` pixels each way around the rounded point and skips pixels outside
  // the image. The darkest pixel wins, and on ties the first one found.
  const int cx = static_cast<int>(std::lround(at.x())), cy = static_cast<int>(std::lround(at.y()));
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (!image.valid(x, y)) continue;
      const QRgb p = image.pixel(x, y);
      // Summed shortfall from white: (250, 250, 250) gives 15 and stays white, while (250, 250,
      // 249) gives 16 and counts.
      const int strength = 765 - qRed(p) - qGreen(p) - qBlue(p);
      if (strength > strongest) {
        strongest = strength;
        best = QColor(p);
      }
    }
  return best;
}

}  // namespace zv::readers
