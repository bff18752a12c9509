#!/usr/bin/env bash
# Packages the VS Code extension into a .vsix with @vscode/vsce and checks what the package holds. Everything
# npm fetches goes into BUILD (the extension's dependencies and vsce itself), never into the sources or the
# home folder. Exit 77 (skipped) when node or npm is missing.
#
#   editors/vscode/package.sh BUILD        # writes BUILD/quorvel.vsix
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "SKIP: node and npm are needed to package the VS Code extension"
    exit 77
fi
# npm's cache and settings in the build folder too.
export npm_config_cache="$build/npm-cache" npm_config_userconfig="$build/npmrc" npm_config_update_notifier=false \
    npm_config_fund=false npm_config_audit=false

rm -rf "$build/extension"
mkdir -p "$build/extension" "$build/tools"
cp -R "$here/." "$build/extension/"
(cd "$build/extension" && npm install --omit=dev --no-package-lock --loglevel=error)
npm install --prefix "$build/tools" --no-package-lock --loglevel=error @vscode/vsce@2.32.0
(cd "$build/extension" &&
    "$build/tools/node_modules/.bin/vsce" package --allow-missing-repository --skip-license \
        --out "$build/quorvel.vsix" </dev/null)

contents=$(unzip -Z1 "$build/quorvel.vsix")
status=0
for wanted in extension/package.json extension/extension.js extension/language-configuration.json \
    extension/syntaxes/commandmenu.tmLanguage.json extension/README.md \
    extension/node_modules/vscode-languageclient/node.js extension.vsixmanifest; do
    if ! grep -qx "$wanted" <<<"$contents"; then
        echo "missing from the package: $wanted"
        status=1
    fi
done
if grep -q '^extension/package.sh$' <<<"$contents"; then
    echo "the packaging script is in the package"
    status=1
fi
# The manifest in the package is the one written here, with its language and grammar.
manifest=$(unzip -p "$build/quorvel.vsix" extension/package.json)
node -e '
const m = JSON.parse(process.argv[1]);
const language = m.contributes.languages.find(l => l.id === "commandmenu");
if (!language || !language.filenames.includes("commandmenu.txt")) throw new Error("no commandmenu language");
if (m.contributes.grammars[0].scopeName !== "source.commandmenu") throw new Error("no grammar");
if (m.contributes.configuration.properties["quorvel.path"].scope !== "machine") throw new Error("quorvel.path not machine-scoped");
' "$manifest" || status=1
# The grammar is valid JSON.
unzip -p "$build/quorvel.vsix" extension/syntaxes/commandmenu.tmLanguage.json | node -e 'JSON.parse(require("fs").readFileSync(0, "utf8"))' || status=1
[[ $status == 0 ]] && echo "vscode: $build/quorvel.vsix: $(grep -c . <<<"$contents") files, manifest, language and grammar as written"
exit $status
