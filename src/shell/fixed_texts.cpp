#include "shell/fixed_texts.h"

namespace kinovar {

namespace {

// Index 0 is unused so that a list is indexed by the stored code itself.
std::vector<QString> translatedList(std::initializer_list<const char*> english, int size,
                                    const FixedTexts::Translate& translate) {
  std::vector<QString> list(size + 1);
  int code = 1;
  for (const char* text : english) {
    const QString source = QString::fromLatin1(text);
    if (!source.isEmpty()) list[code] = translate ? translate(source) : source;
    ++code;
  }
  return list;
}

}  // namespace

void FixedTexts::fill(const Translate& translate) {
  sides_ = translatedList({"Both", "Left", "Right"}, 3, translate);
  // 11 to 13 are the types that other test windows store beside the basic load test's.
  loadTestTypes_ = translatedList({"Con", "EccCon", "Endurance", "Iso60", "IsoMax", "Free-6sec", "", "", "", "",
                                   "Dynamic", "IsoMax", "Iso60"},
                                  13, translate);
  jumpTypes_ = translatedList({"SJ", "CMJ", "DJ", "RJ", "LJ", "CMJas"}, 10, translate);
  phases_ = translatedList({"Contact time", "Fly time"}, 2, translate);

  fittsCodes_.assign(51, QString());
  int code = 1;
  for (const char* family : {"RC", "TC", "WC"})
    for (int n = 1; n <= 9; ++n) fittsCodes_[code++] = QString::fromLatin1(family) + QString::number(n);
}

QString FixedTexts::at(const std::vector<QString>& list, int code) {
  return code > 0 && code < int(list.size()) ? list[code] : QString();
}

FixedTexts& fixedTexts() {
  static FixedTexts texts;
  return texts;
}

}  // namespace kinovar
