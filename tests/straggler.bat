@echo off
rem Leaves a program running that holds this console for half a minute.
start "" /b ping -n 30 127.0.0.1
echo started
