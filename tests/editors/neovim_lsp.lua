-- Neovim's own LSP client against `tovalen lsp`: open a story script of a game folder,
-- receive its diagnostics, jump from a choice's target to the node's header.
-- Run: TOVALEN=<binary> STORY=<script> nvim --headless -u NONE -i NONE -c "luafile neovim_lsp.lua"
local function fail(message)
  io.stderr:write('neovim_lsp: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local story = os.getenv('STORY')
vim.cmd('edit ' .. vim.fn.fnameescape(story))
local buf = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = 'tovalen',
  cmd = { os.getenv('TOVALEN'), 'lsp' },
  root_dir = vim.fn.fnamemodify(story, ':h'),
})
if not client then fail('the client did not start') end
vim.lsp.buf_attach_client(buf, client)

-- Diagnostics, with lint's codes
local function codes()
  local found = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    local code = d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code)
    if code then found[code] = d end
  end
  return found
end
if not vim.wait(20000, function() return codes()['speaker-without-portrait'] ~= nil end, 20) then
  fail('no speaker-without-portrait diagnostic: ' .. vim.inspect(vim.diagnostic.get(buf)))
end
local d = codes()['speaker-without-portrait']
-- Line 2 (0-based 1) "沈[shen,Right]：嗯。": the id in bytes 4..8 (沈 is 3 bytes)
if d.lnum ~= 1 or d.col ~= 4 then fail('diagnostic at ' .. d.lnum .. ':' .. d.col .. ', expected 1:4') end

-- Line 3 "@CHOICE 𠮷走 -> 第二": the target starts at byte 19 (𠮷 is 4 bytes, two UTF-16 units)
vim.api.nvim_win_set_cursor(0, { 3, 19 })
vim.lsp.buf.definition()
if not vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] == 5 end, 20) then
  fail('definition did not jump to line 5: cursor at ' .. vim.inspect(vim.api.nvim_win_get_cursor(0)))
end
local col = vim.api.nvim_win_get_cursor(0)[2]
if col ~= 6 then fail('definition landed at column ' .. col .. ', expected 6') end

vim.lsp.stop_client(client)
io.stdout:write('neovim_lsp: diagnostics and definition ok\n')
vim.cmd('qall!')
