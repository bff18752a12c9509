-- Drives quorvel-check --lsp from Neovim as an author's editor would: opens a broken menu, waits for the
-- diagnostics, asks for hover, the outline and the code actions, and applies the first action offered.
-- Says what it sees, line by line, and leaves with status 1 at the first thing that is not as it should be.
local server = os.getenv("QUORVEL_CHECK")
local menu = os.getenv("QUORVEL_MENU")

local function say(text)
  io.stdout:write(text .. "\n")
  io.stdout:flush()
end

local function fail(text)
  say("FAIL: " .. text)
  vim.cmd("cquit 1")
end

vim.cmd("edit " .. vim.fn.fnameescape(menu))
local buffer = vim.api.nvim_get_current_buf()
local config = { name = "quorvel", cmd = { server, "--lsp" }, root_dir = vim.fn.fnamemodify(menu, ":p:h") }
local client_id
if vim.lsp.start then
  client_id = vim.lsp.start(config)
else
  -- Neovim before 0.8 starts and attaches in two steps.
  client_id = vim.lsp.start_client(config)
  vim.lsp.buf_attach_client(buffer, client_id)
end
if not client_id then
  fail("the server did not start")
end
say("started: " .. server .. " --lsp")

local function codes()
  local found = {}
  for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
    table.insert(found, string.format("%d:%d %s", diagnostic.lnum + 1, diagnostic.col + 1, diagnostic.code or "?"))
  end
  table.sort(found)
  return table.concat(found, " ")
end

if not vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20) then
  fail("no diagnostics within 10 s")
end
say("diagnostics: " .. codes())
local first = vim.diagnostic.get(buffer)[1]
for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
  if diagnostic.code == "QV101" then
    first = diagnostic
  end
end
if first.code ~= "QV101" or first.lnum ~= 2 or first.col ~= 16 or first.severity ~= vim.diagnostic.severity.ERROR then
  fail("expected QV101 as an error at 3:17, got " .. vim.inspect(first))
end
local href = first.user_data and first.user_data.lsp and first.user_data.lsp.codeDescription
  and first.user_data.lsp.codeDescription.href or ""
say("help link: " .. href:gsub("^.*/", ""))
if not href:match("readme%.html#quote%-count$") then
  fail("no link to the help page's section")
end

local function request(method, params)
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 10000)
  if not answers or not answers[client_id] then
    fail("no answer to " .. method)
  end
  if answers[client_id].err then
    fail(method .. ": " .. vim.inspect(answers[client_id].err))
  end
  return answers[client_id].result
end

local document = { uri = vim.uri_from_bufnr(buffer) }
local hover = request("textDocument/hover", { textDocument = document, position = { line = 5, character = 8 } })
local text = type(hover.contents) == "table" and (hover.contents.value or "") or tostring(hover.contents)
say("hover: " .. text:gsub("\n+", " | "))
if not text:find("  1  AK-47", 1, true) or not text:find("buy ak47", 1, true) or not text:find("Buy > Rifles", 1, true) then
  fail("hover does not show the button")
end

local symbols = request("textDocument/documentSymbol", { textDocument = document })
local names = {}
local function collect(list, depth)
  for _, symbol in ipairs(list) do
    table.insert(names, string.rep(">", depth) .. symbol.name)
    collect(symbol.children or {}, depth + 1)
  end
end
collect(symbols, 0)
say("outline: " .. table.concat(names, ", "))
if table.concat(names, ",") ~= "1  Buy,>1  Pistols,>2  Rifles,>>1  AK-47,9  Quit" then
  fail("the outline is not the menu tree")
end

local actions = request("textDocument/codeAction", {
  textDocument = document,
  range = { start = { line = 2, character = 16 }, ["end"] = { line = 2, character = 16 } },
  context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics and vim.lsp.diagnostic.get_line_diagnostics(buffer, 2) or {} },
})
say("code actions: " .. #actions)
if #actions == 0 then
  fail("no code action for the unclosed quotation mark")
end
local action = actions[1]
say("applying: " .. action.title .. (action.isPreferred and " (preferred)" or ""))
if action.kind ~= "quickfix" or not action.isPreferred then
  fail("the closing quotation mark is not the preferred quick fix: " .. vim.inspect(action))
end
vim.lsp.util.apply_workspace_edit(action.edit, vim.lsp.get_client_by_id(client_id).offset_encoding or "utf-16")
local line = vim.api.nvim_buf_get_lines(buffer, 2, 3, false)[1]
say("line 3 now: " .. line)
if line ~= '  "1" "Pistols" "buy pistols"' then
  fail("the fix did not close the quotation mark where it was left open")
end
if not vim.wait(10000, function() return not codes():find("QV101") end, 20) then
  fail("the quotation mark is still open after the fix: " .. codes())
end
say("diagnostics after the fix: " .. (codes() == "" and "none" or codes()))

vim.lsp.stop_client(client_id)
vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20)
say("stopped")
vim.cmd("qall!")
