-- Quorvel in Neovim: findings as you type, hover on a button, the menu tree in the outline.
-- Put this file in ~/.config/nvim/plugin/ (or require it from init.lua); quorvel-check must be on PATH.
vim.filetype.add({ filename = { ["commandmenu.txt"] = "commandmenu" } })

vim.api.nvim_create_autocmd("FileType", {
  pattern = "commandmenu",
  callback = function(event)
    vim.lsp.start({
      name = "quorvel",
      cmd = { "quorvel-check", "--lsp" },
      root_dir = vim.fs.dirname(vim.api.nvim_buf_get_name(event.buf)),
    })
  end,
})
