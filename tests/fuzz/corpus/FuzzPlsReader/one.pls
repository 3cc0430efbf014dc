[playlist]
File1=a.mp3
Title1=A
Length1=10
NumberOfEntries=1
